# Scene 8: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene8/scene8.cpp)
orbidane_slot_preludes(scene8)
orbidane_embed(orbidane_scenes scene8SceneFragmentHigh ${scene8_fpar} common/rotation.glsl scene8/high.glsl scene8/scene.frag)
orbidane_embed(orbidane_scenes scene8SceneFragmentLow ${scene8_fpar} common/rotation.glsl scene8/low.glsl scene8/scene.frag)
orbidane_embed(orbidane_scenes scene8PostFragmentHigh ${scene8_screenPar} common/lens.glsl common/dispersion_high.glsl scene8/post.frag)
orbidane_embed(orbidane_scenes scene8PostFragmentLow ${scene8_screenPar} common/lens.glsl common/dispersion_low.glsl scene8/post.frag)
