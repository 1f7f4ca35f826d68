# Scene 3: its code, and each of its programs as the GLSL pieces it is made of, in order (paths
# from scenes/; the first piece declares the program's block from slots.h).
target_sources(orbidane_scenes PRIVATE scene3/scene3.cpp)
orbidane_slot_preludes(scene3)
orbidane_embed(orbidane_scenes scene3SceneFragmentHigh ${scene3_fpar} scene3/high.glsl scene3/scene.frag)
orbidane_embed(orbidane_scenes scene3SceneFragmentLow ${scene3_fpar} scene3/low.glsl scene3/scene.frag)
orbidane_embed(orbidane_scenes scene3PostFragmentHigh ${scene3_screenPar} common/light_rays.glsl common/lens.glsl common/dispersion_high.glsl common/effect_amount_high.glsl scene3/post.frag)
orbidane_embed(orbidane_scenes scene3PostFragmentLow ${scene3_screenPar} common/light_rays.glsl common/lens.glsl common/dispersion_low.glsl common/effect_amount_low.glsl scene3/post.frag)
