// LayoutLoader: builds a widget tree from one of our JSON layout files (res/ui/**.json; the
// format is documented in res/ui/README.md). A file is found like every resource (RenderPaths).
//
// Bad input never throws and never crashes: a file that is missing or does not parse gives a log
// line and a null tree; a field of the wrong kind or with a bad value is logged (file, widget path,
// field, what was expected) and left at its default; an unknown field or an unknown widget type is
// logged (the unknown type is built as a plain Widget so that its children still load).
// Images are read as each widget is built, or, for a screen whose start is waited for, all of the
// layout's (its includes' too) first, decoded in parallel (TextureCache::preload).
// Stateless; frame-loop thread only (it makes nodes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Widget.h"

namespace eng::ui {

class LayoutLoader {
public:
    static constexpr const char* TAG = "LayoutLoader";

    enum class Images { OneByOne, Preloaded };

    // The tree of a layout file, or null (logged) when it cannot be read.
    static std::shared_ptr<Widget> load(const std::string& file, Images images = Images::OneByOne);
    // The same from the text of a file; `source` names it in log lines.
    static std::shared_ptr<Widget> loadFromString(const std::string& text, const std::string& source);
    // The same from a parsed document ({"version": 1, "root": {...}}).
    static std::shared_ptr<Widget> build(const nlohmann::json& document, const std::string& source);
    // The image names of a parsed document's widgets (the image fields of every type), each once, in
    // order of appearance; with `includes`, those of the files it includes as well.
    static std::vector<std::string> imageNames(const nlohmann::json& document, bool includes = true);
};

} // namespace eng::ui
