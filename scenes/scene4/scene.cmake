# Scene 4: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene4/scene4.cpp)
orbidane_slot_preludes(scene4)
orbidane_embed(orbidane_scenes scene4SceneFragmentHigh ${scene4_fpar} scene4/high.glsl scene4/scene.frag)
orbidane_embed(orbidane_scenes scene4SceneFragmentLow ${scene4_fpar} scene4/low.glsl scene4/scene.frag)
orbidane_embed(orbidane_scenes scene4PostFragmentHigh ${scene4_screenPar} common/light_rays.glsl common/effect_amount_high.glsl scene4/post_high.glsl scene4/post.frag)
orbidane_embed(orbidane_scenes scene4PostFragmentLow ${scene4_screenPar} common/light_rays.glsl common/effect_amount_low.glsl scene4/post_low.glsl scene4/post.frag)
