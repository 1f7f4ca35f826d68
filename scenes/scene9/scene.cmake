# Scene 9: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene9/scene9.cpp)
orbidane_slot_preludes(scene9)
orbidane_embed(orbidane_scenes scene9SceneFragment ${scene9_fpar} common/rotation.glsl scene9/scene.frag)
orbidane_embed(orbidane_scenes scene9PostFragment ${scene9_screenPar} scene9/post.frag)
