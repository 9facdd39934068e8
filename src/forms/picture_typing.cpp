#include "forms/picture_typing.h"

#include <optional>
#include <string>
#include <utility>

namespace {

// The value and the picture are copies: the layout outlives neither.
class PictureLayout {
  public:
    PictureLayout(const PictureField& field, std::string_view value)
        : picture_(field.picture()), mask_(buildEditMask(field)) {
        for (int i = 0; i < length(); ++i) {
            if (!editable(i)) continue;
            if (first_ < 0) first_ = i;
            last_ = i;
        }
        value_ = std::string(value.substr(0, static_cast<std::size_t>(span())));
    }

    int span() const { return first_ < 0 ? 0 : last_ - first_ + 1; }

    std::string lay() const {
        if (first_ < 0) return picture_;
        const int n = static_cast<int>(value_.size());
        for (int i = 0; i + n <= length(); ++i)
            if (exactAt(i)) return placedAt(i);
        for (int i = 0; i + n <= length(); ++i)
            if (fitsAt(i)) return placedAt(i);
        if (auto typed = typeIn()) return *typed;
        return placedAt(first_, true);
    }

  private:
    int length() const { return static_cast<int>(picture_.size()); }
    bool editable(int i) const { return mask_[i + 1]; }
    bool blankBefore(int start) const {
        for (int i = 0; i < start; ++i)
            if (!editable(i) && picture_[i] != ' ') return false;
        return true;
    }
    // The value's characters at literal positions are those literals.
    bool fitsAt(int start) const {
        if (!blankBefore(start)) return false;
        for (int k = 0; k < static_cast<int>(value_.size()); ++k)
            if (!editable(start + k) && value_[k] != picture_[start + k]) return false;
        return true;
    }
    // Where the field's text, without its leading blanks, is the value itself.
    bool exactAt(int start) const {
        if (!fitsAt(start)) return false;
        for (int i = start + static_cast<int>(value_.size()); i < length(); ++i)
            if (!editable(i) && picture_[i] != ' ') return false;
        return true;
    }

    std::string emptyText() const {
        std::string text = picture_;
        for (int i = 0; i < length(); ++i)
            if (editable(i)) text[i] = ' ';
        return text;
    }
    // The character with the case rule of position i applied, and whether
    // the position accepts it. As in the editor, the character before counts
    // only inside the same run of editable positions.
    std::pair<char, bool> typed(const std::string& text, int i, char c) const {
        auto ch = static_cast<std::uint8_t>(c);
        const std::uint8_t previous =
            i > 0 && editable(i - 1) ? static_cast<std::uint8_t>(text[i - 1]) : ' ';
        const bool accepted =
            checkPictureChar(static_cast<std::uint8_t>(picture_[i]), ch, previous, true);
        return {static_cast<char>(ch), accepted};
    }
    void put(std::string& text, int i, char c) const { text[i] = typed(text, i, c).first; }
    // The value from `start` on, position by position; literal positions
    // keep the picture's character unless `overLiterals`.
    std::string placedAt(int start, bool overLiterals = false) const {
        std::string text = emptyText();
        for (int k = 0; k < static_cast<int>(value_.size()) && start + k < length(); ++k) {
            if (editable(start + k))
                put(text, start + k, value_[k]);
            else if (overLiterals)
                text[start + k] = value_[k];
        }
        return text;
    }
    // The value typed from the first editable position: the cursor skips the
    // literals, and a refused character that is the literal just skipped
    // (the "-" of "555-1212") is dropped, as typing drops it. Other refused
    // characters are kept. Nothing when the value runs past the field's end.
    std::optional<std::string> typeIn() const {
        std::string text = emptyText();
        std::string skipped;
        int i = first_;
        for (char c : value_) {
            if (i > last_) return std::nullopt;
            if (!skipped.empty() && c == skipped.front() && !typed(text, i, c).second) {
                skipped.erase(0, 1);
                continue;
            }
            put(text, i, c);
            skipped.clear();
            for (++i; i < last_ && !editable(i); ++i) skipped += picture_[i];
        }
        return text;
    }

    std::string picture_;
    EditMask mask_;
    std::string value_;
    int first_ = -1, last_ = -1;
};

}  // namespace

int typingSpan(const PictureField& field) {
    return PictureLayout(field, {}).span();
}

bool typeInto(PictureField& field, std::string_view value) {
    if (setsRightJustify(field.picture())) return false;
    field.editText() = PictureLayout(field, value).lay();
    return true;
}

std::optional<std::string> layBetweenBlanks(const PictureField& field, std::string_view value) {
    const std::string& picture = field.picture();
    const std::size_t start = picture.find_first_not_of(' ');
    if (start == std::string::npos) return value.empty() ? std::optional(picture) : std::nullopt;
    const std::size_t width = picture.find_last_not_of(' ') + 1 - start;
    if (value.size() > width) return std::nullopt;

    const EditMask mask = buildEditMask(field);
    std::string text = picture;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (mask[i + 1]) text[i] = ' ';
    text.replace(start, value.size(), value);
    for (std::size_t i = 0; i < picture.size(); ++i)
        if (!mask[i + 1] && text[i] != picture[i]) return std::nullopt;
    return text;
}
