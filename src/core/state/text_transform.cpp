/*
 * Converts a tab's send-time transform to a JSON object and back. Reading is lenient, so any field
 * that is missing or unusable keeps the value TextTransform's member initialisers give it.
 */
#include "core/state/text_transform.hpp"

namespace relaydesk {

json::Value TextTransform::to_json() const {
    return json::Value(json::Object{
        {"fullwidth_ascii_to_halfwidth", fullwidth_ascii_to_halfwidth},
        {"halfwidth_kana_to_fullwidth", halfwidth_kana_to_fullwidth},
        {"remove_line_breaks", remove_line_breaks},
        {"collapse_whitespace", collapse_whitespace},
        {"trim", trim},
        {"case", case_},
    });
}

TextTransform transform_from_json(const json::Value& raw) {
    TextTransform t;
    if (!raw.is_object()) return t;
    // A key that is missing, holds a non-boolean such as 1 or "true", or holds false all give
    // false.
    const auto flag = [&](std::string_view key) {
        const json::Value* v = raw.find(key);
        return v != nullptr && v->is_bool() && v->as_bool();
    };
    t.fullwidth_ascii_to_halfwidth = flag("fullwidth_ascii_to_halfwidth");
    t.halfwidth_kana_to_fullwidth = flag("halfwidth_kana_to_fullwidth");
    t.remove_line_breaks = flag("remove_line_breaks");
    t.collapse_whitespace = flag("collapse_whitespace");
    t.trim = flag("trim");
    // Any other case string, such as "Upper", or a value of another type, leaves case_ at its
    // default "none", because the comparison is exact.
    if (const json::Value* c = raw.find("case"); c != nullptr && c->is_string()) {
        const std::string& s = c->as_string();
        if (s == "none" || s == "upper" || s == "lower") t.case_ = s;
    }
    return t;
}

}  // namespace relaydesk
