// The places of a translation's lines, as its record keeps them: for each
// line, the source line the reader stood on when the line's first character
// was written, and which lines hold words copied untranslated.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "batch/recordbody.h"
#include "output/places.h"

/// The places of the lines of `text`, the translation whose writing `log`
/// noted; `fromFolder` gives a source's path as the record keeps it.
Places PlacesOf(std::string_view text, const PlaceLog& log,
                const std::function<std::string(const std::string&)>& fromFolder);
