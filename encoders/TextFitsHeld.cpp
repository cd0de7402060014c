/*
 * Remembers answers of the text fit in one list per thread, which nested holds share through a
 * depth count. A caller asks Find first and hands a newly computed size to Keep; the list empties
 * when the outermost hold ends.
 */
#include "encoders/TextFitsHeld.h"

#include <cstddef>
#include <vector>

namespace {

// Most projects fit a few fonts in a few text lengths: a short list, its
// oldest entry given up when full.
constexpr std::size_t kTextFitsKept = 64;

struct TextFitsHolds {
    int depth = 0;
    std::size_t next = 0;
    std::vector<std::pair<TextFitsHeld::Question, int>> kept;
};

TextFitsHolds& textFitsHolds()
{
    // Being per thread, a hold must end on the thread that began it.
    thread_local TextFitsHolds holds;
    return holds;
}

} // namespace

bool TextFitsHeld::Question::operator==(const Question& o) const
{
    return cells == o.cells && rows == o.rows && width == o.width && height == o.height && framed == o.framed &&
           displayWidth == o.displayWidth && effect == o.effect && italic == o.italic && underline == o.underline &&
           encoder == o.encoder && terminal == o.terminal && face == o.face;
}

TextFitsHeld::TextFitsHeld() { ++textFitsHolds().depth; }

TextFitsHeld::~TextFitsHeld()
{
    TextFitsHolds& holds = textFitsHolds();
    // An inner hold ending leaves depth above 0, so the outer one keeps its answers.
    if (--holds.depth == 0) {
        holds.kept.clear();
        holds.next = 0;
    }
}

bool TextFitsHeld::Holding() { return textFitsHolds().depth > 0; }

bool TextFitsHeld::Find(const Question& question, int& chosen)
{
    for (const auto& [asked, size] : textFitsHolds().kept)
        if (asked == question) {
            chosen = size;
            return true;
        }
    return false;
}

void TextFitsHeld::Keep(const Question& question, int chosen)
{
    TextFitsHolds& holds = textFitsHolds();
    if (holds.depth == 0)
        return;
    if (holds.kept.size() < kTextFitsKept) {
        holds.kept.emplace_back(question, chosen);
        return;
    }
    // Once full, next points at the oldest entry: the 65th answer overwrites slot 0, the 66th slot
    // 1.
    holds.kept[holds.next] = {question, chosen};
    holds.next = (holds.next + 1) % kTextFitsKept;
}
