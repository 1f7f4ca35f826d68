# Scene 2: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene2/scene2.cpp)
orbidane_slot_preludes(scene2)
orbidane_embed(orbidane_scenes scene2SceneFragmentHigh ${scene2_fpar} common/rotation.glsl common/menger.glsl common/occlusion.glsl scene2/high.glsl scene2/scene.frag)
orbidane_embed(orbidane_scenes scene2SceneFragmentLow ${scene2_fpar} common/rotation.glsl common/menger.glsl common/occlusion.glsl scene2/low.glsl scene2/scene.frag)
orbidane_embed(orbidane_scenes scene2PostFragmentHigh ${scene2_screenPar} common/lens.glsl common/dispersion_high.glsl scene2/post_high.glsl scene2/post.frag)
orbidane_embed(orbidane_scenes scene2PostFragmentLow ${scene2_screenPar} common/lens.glsl common/dispersion_low.glsl scene2/post_low.glsl scene2/post.frag)
