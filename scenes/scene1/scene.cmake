# Scene 1: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene1/scene1.cpp)
orbidane_slot_preludes(scene1)
orbidane_embed(orbidane_scenes scene1SceneFragment ${scene1_fpar} scene1/scene.frag)
orbidane_embed(orbidane_scenes scene1PostFragment ${scene1_screenPar} common/light_rays.glsl scene1/post.frag)
