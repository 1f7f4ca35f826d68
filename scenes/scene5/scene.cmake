# Scene 5: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene5/scene5.cpp)
orbidane_slot_preludes(scene5)
orbidane_embed(orbidane_scenes scene5SceneFragment ${scene5_fpar} common/light_rays.glsl scene5/scene.frag)
orbidane_embed(orbidane_scenes scene5PostFragment ${scene5_screenPar} scene5/post.frag)
