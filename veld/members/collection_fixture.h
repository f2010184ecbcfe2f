// A small collection for key-script tests of the value, sale and
// collectible forms: a player with cards, the cards' items, conditions and
// market values, added straight to the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "veld/family_names.h"
#include "veld/members/forms.h"
#include "veld/members/lists_forms_fixture.h"

namespace dk::veld {

class CollectionTest : public ListsFormsTest {
 protected:
  void AddCondition(std::string_view code, int64_t percent) {
    build.AddCondition({.CODE = code, .PERCENT = percent});
  }
  void AddCard(int32_t player, int32_t number, int16_t year, std::string_view company = "T",
               int32_t printed = 5) {
    build.AddCard({.UNIQUENUM = number,
                   .NAMENUM = player,
                   .YEAR = year,
                   .MANUFACTURER = company,
                   .CARDNUMB = printed,
                   .TEAM = "YANKEES"});
  }
  void AddItem(int32_t player, int32_t card, int32_t number, std::string_view label,
               std::string_view cond, int32_t quantity) {
    build.AddItem({.NAMENUM = player,
                   .UNIQUENUM = card,
                   .INVUNIQUE = number,
                   .LABEL = label,
                   .COND = cond,
                   .STORED = "BOX1",
                   .QUANTITY = quantity});
  }
  // A market value of item `item` of card `card`, amounts in hundredths.
  void AddMarketValue(int32_t player, int32_t card, int32_t item, int64_t price, int64_t orgval,
                      int64_t curval) {
    build.AddMarketValue({.NAMENUM = player,
                          .UNIQUENUM = card,
                          .INVUNIQUE = item,
                          .CURVAL = curval,
                          .PURPRICE = price,
                          .ORGVAL = orgval});
  }

  // Runs a form directly with an action code and the keys typed so far.
  void Form(std::string_view name, int action) {
    ctx().action = action;
    const FormMember* f = FindForm(name);
    ASSERT_NE(f, nullptr) << name;
    term.last_screen.clear();
    RunForm(ctx(), *f);
    term.clear_keys();
  }
  // The message field of a form as the script left it, without its blanks.
  std::string Message(std::string_view form) {
    const FormMember* f = FindForm(form);
    return Trim(term.rows[f->msg_row].substr(f->msg_col - 1, 30));
  }
  // `width` characters of the screen as the script left it, trimmed.
  std::string Screen(int row, int col, int width) {
    return Trim(term.rows[row].substr(static_cast<size_t>(col - 1), static_cast<size_t>(width)));
  }
  // The quantity of item `number`; -1 when the item is gone.
  int32_t Quantity(int32_t number) {
    auto& inv = ctx().INV;
    inv.clear(0);
    inv->INVUNIQUE = number;
    return inv.get(INV::INV_KEY2).ok() ? inv->QUANTITY.get() : -1;
  }

  // Every value point, in the order they were added.
  std::vector<ValhistRecord> Points() {
    std::vector<ValhistRecord> points;
    auto& val = ctx().VAL;
    if (!val.set_record_order().ok()) return points;
    while (val.next().ok()) points.push_back(val.rec());
    return points;
  }

  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
  }
};

}  // namespace dk::veld
