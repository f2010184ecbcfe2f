// The texts of the search index and of a query, folded alike: lower case,
// the accented letters of the PC character set reduced to their base
// letters, so that "pena" finds PEÑA and "Peña" finds PENA.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dk {

// A text of the PC character set folded for the index: ASCII letters in
// lower case, the set's accented Latin letters as their base letters (æ as
// "ae", ß as "ss"), its other letters as their Unicode characters in UTF-8,
// every other byte (line characters, symbols, control bytes) as a blank.
std::string FoldPc(std::string_view pc);

// The words of a folded text that hold an apostrophe, each written without
// it ("o'neill" gives "oneill"), joined by blanks; "" when none holds one.
// Indexed beside the text, they let "oneill" find O'NEILL.
std::string ApostropheShadow(std::string_view folded);

// The FTS5 query of a query typed by the user (PC character set): every
// word required, in any order; each word also matches as the start of a
// longer word, except a number that is not the last word (a year or a card
// number typed whole), and an exact match ranks above a prefix. Every word
// goes in as an FTS5 string, so that no character typed is an operator.
// "" when the query holds no word.
std::string MatchExpression(std::string_view pc_query);

// The folded words of a query, without apostrophes; what a shown text is
// highlighted by.
std::vector<std::string> QueryWords(std::string_view pc_query);

// The parts of `pc_text` that the query's words match: each word of the
// text whose folded form starts with one of the words, as (offset, length)
// in `pc_text`, in order.
std::vector<std::pair<size_t, size_t>> MatchedParts(std::string_view pc_text,
                                                    const std::vector<std::string>& words);

}  // namespace dk
