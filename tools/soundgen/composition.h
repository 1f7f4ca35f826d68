#pragma once
// The Orbidane soundtrack: an electronic piece in A minor whose sections begin
// exactly at the demo's scene changes.
#include "tools/soundgen/score.h"

namespace soundgen {

const Composition& soundtrack();

}  // namespace soundgen
