// NOTICES.txt: the licences of the pictures, fonts, voice and sound font that the content ships.
#pragma once

#include <string>
#include <vector>

#include "picture.h"

namespace bake {

/// `pairs` alternates a title line and a licence file; writes `NOTICES.txt` into the baked folder.
void WriteNotices(Context& context, const std::vector<std::string>& pairs);

}  // namespace bake
