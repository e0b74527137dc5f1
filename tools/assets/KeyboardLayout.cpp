/*
 * Reads a keyboard layout from an XML file: a picture file name and pixel size from the Keyboard
 * element under device.info, and a list of named key rectangles from the key elements under its
 * KeyItems child. ReadKeyboardLayout does the walk through the document and fills a
 * KeyboardLayout. It uses IsPlainFileName to vet the picture name, ParseInt for sizes, and
 * ParseKeyRect for each rect attribute. A broken picture name or size fails the whole read. A key
 * with a bad rect is only skipped.
 */
#include "KeyboardLayout.h"

#include "xml/XmlDocument.h"

#include <charconv>

namespace clavora::assets {
namespace {

// Only spaces are trimmed, not tabs, and the whole remaining text must be one number: " 12 " gives
// 12, while "12a", "" and "   " fail. A leading '-' is accepted and a leading '+' is not.
bool ParseInt(const std::string& text, int& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && begin != end;
}

// The picture is written below the keyboard folder; a name that could leave it is refused.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    // Every part between separators must be a real name. "keys/a.png" passes, but "a//b", "a/",
    // "./a" and "a/../b" fail. The <= lets the empty tail after a trailing separator be checked.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

// "10#20#30#40" gives x 10, y 20, width 30, height 40. The fourth field takes the rest of the
// text, so "1#2#3#4#5" fails. x and y may be negative. key is untouched on failure.
bool ParseKeyRect(const std::string& text, LayoutKey& key)
{
    int values[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t end = i < 3 ? text.find('#', start) : text.size();
        if (end == std::string::npos || !ParseInt(text.substr(start, end - start), values[i]))
            return false;
        start = end + 1;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return false;
    key.x = values[0];
    key.y = values[1];
    key.width = values[2];
    key.height = values[3];
    return true;
}

bool ReadKeyboardLayout(const std::string& path, KeyboardLayout& layout, std::string& error)
{
    // Reset first, so no keys from an earlier read survive.
    layout = KeyboardLayout{};
    clavora::XmlDocument doc;
    if (!doc.Load(path)) {
        error = "cannot read the layout file";
        return false;
    }
    if (!doc.FindElem("device.info") || !doc.IntoElem() || !doc.FindElem("Keyboard")) {
        error = "no device.info/Keyboard element";
        return false;
    }
    std::string image = doc.GetAttrib("image");
    // Backslashes become '/', so the stored name always uses forward slashes.
    for (char& c : image)
        if (c == '\\')
            c = '/';
    if (!IsPlainFileName(image)) {
        error = "the Keyboard element names no usable picture file: \"" + image + "\"";
        return false;
    }
    // Both sides must lie in 1..8192.
    if (!ParseInt(doc.GetAttrib("width"), layout.width) || !ParseInt(doc.GetAttrib("height"), layout.height) ||
        layout.width <= 0 || layout.height <= 0 || layout.width > 8192 || layout.height > 8192) {
        error = "the Keyboard element gives no usable picture size";
        return false;
    }
    layout.image = image;
    // KeyItems is optional: without it the read still succeeds, with no keys.
    if (doc.IntoElem() && doc.FindElem("KeyItems") && doc.IntoElem()) {
        while (doc.FindElem("key")) {
            LayoutKey key;
            if (!ParseKeyRect(doc.GetAttrib("rect"), key))
                continue;
            key.name = doc.GetAttrib("name");
            layout.keys.push_back(key);
        }
    }
    return true;
}

} // namespace clavora::assets
