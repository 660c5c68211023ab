#pragma once
// Warnings for damaged content, shared by every reader of the content pack: a file that holds
// nothing, bytes that are no UTF-8, a number outside what its field can mean. The shipped pack
// raises none of them, so each one a player's log shows points at a real fault, by file and line
// or key. The checks only warn: each reader goes on as it always did.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/io/Json.h"

namespace engine {

class ContentCheck {
public:
    // False, with a warning, when the text holds nothing but white space.
    static bool NotEmpty(std::string_view reader, std::string_view file, std::string_view text);
    // False, with one warning naming each line that holds a bad byte (the first kNamedLines of
    // them, then how many there are), when the text is no UTF-8.
    static bool ValidUtf8(std::string_view reader, std::string_view file, std::string_view text);
    static constexpr int kNamedLines = 10;
    // Both of the above, as most readers want them; true when neither warned.
    static bool Text(std::string_view reader, std::string_view file, std::string_view text);
    // A file that parsed but gave no record the game can use.
    static void NoRecords(std::string_view reader, std::string_view file);
    // False, with a warning naming the key, when value is below `least` or above `most`.
    static bool InRange(std::string_view reader, std::string_view file, std::string_view key, double value,
                        double least, double most);
    // Warns for every number below 0 in the JSON, by its path ("enemies[2].hp"), unless its key is
    // one of `mayBeNegative` (such as -1 for "none"). Counts, amounts, rounds and chances of the
    // data files mean nothing below 0. Returns how many it found.
    static int NegativeNumbers(std::string_view reader, std::string_view file, const OrderedJson& json,
                               std::initializer_list<std::string_view> mayBeNegative = {});
};

}  // namespace engine
