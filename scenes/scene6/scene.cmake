# Scene 6: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene6/scene6.cpp)
orbidane_slot_preludes(scene6)
orbidane_embed(orbidane_scenes scene6SceneFragmentHigh ${scene6_fpar} common/rotation.glsl common/sun.glsl common/menger.glsl common/occlusion.glsl scene6/high.glsl scene6/scene.frag)
orbidane_embed(orbidane_scenes scene6SceneFragmentLow ${scene6_fpar} common/rotation.glsl common/sun.glsl common/menger.glsl common/occlusion.glsl scene6/low.glsl scene6/scene.frag)
orbidane_embed(orbidane_scenes scene6PostFragmentHigh ${scene6_screenPar} common/lens.glsl common/dispersion_high.glsl scene6/post.frag)
orbidane_embed(orbidane_scenes scene6PostFragmentLow ${scene6_screenPar} common/lens.glsl common/dispersion_low.glsl scene6/post.frag)
