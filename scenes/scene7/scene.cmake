# Scene 7: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene7/scene7.cpp)
orbidane_slot_preludes(scene7)
orbidane_embed(orbidane_scenes scene7SceneFragmentHigh ${scene7_fpar} common/rotation.glsl common/sun.glsl scene7/high.glsl scene7/scene.frag)
orbidane_embed(orbidane_scenes scene7SceneFragmentLow ${scene7_fpar} common/rotation.glsl common/sun.glsl scene7/low.glsl scene7/scene.frag)
orbidane_embed(orbidane_scenes scene7PostFragmentHigh ${scene7_screenPar} common/lens.glsl common/dispersion_high.glsl scene7/post.frag)
orbidane_embed(orbidane_scenes scene7PostFragmentLow ${scene7_screenPar} common/lens.glsl common/dispersion_low.glsl scene7/post.frag)
