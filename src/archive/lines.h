// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text forms of a coupon: the 24-character coupon line of the archive
// file and the list line that shows it, numbered, in the list.

#include "common/numbers.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelivo {

// The archive holds at most this many coupons: up to 999 the entry number
// and its marker take six characters, so the coupon starts at character 7.
constexpr int kMaxCoupons = 999;

constexpr int kCouponLineLength = 24;
constexpr int kFieldWidth = 3;
// Where the coupon line starts inside a list line (counted from 0).
constexpr int kCouponOffset = 6;

// «3__7__12_15_20_24_28_32_»: each number's digits filled with "_" to three.
std::string couponLine(const Column& c);

// «7___*_3__7__12_15_20_24_28_32_»: the entry number, its marker, the line.
std::string listLine(int entry, std::string_view couponLine);

// The decimal number at the start of a text: leading blanks skipped, digits
// up to the first character that cannot continue a number; 0 when there is
// no digit. "7__" -> 7, "32_" -> 32, "___" -> 0. Numbers too long to mean
// anything here stop growing at a large value instead of overflowing.
int fieldValue(std::string_view field);

// The entry number of a list line: the number at its start, up to the "_".
int entryNumberOf(std::string_view listLine);

// The value of a well-formed field (blanks, then digits, then "_" up to
// three characters), or 0 when the field is not of that form.
int strictFieldValue(std::string_view field);

// A coupon line of the file: eight well-formed fields of numbers 1..32 in
// strictly ascending order. Characters after the 24th are not looked at.
bool parseCouponLine(std::string_view line, Column& coupon);

// A well-formed list line of a valid coupon, exactly as listLine makes it:
// entry number 1..999, its own marker, then the 24-character coupon line of
// eight ascending numbers 1..32 and nothing after it. Result lines of a
// system run, blank entries and damaged lines are not.
bool parseListLine(std::string_view line, int& entry, Column& coupon);

// The whole file for the given coupon lines: the count line " N ", then one
// line per coupon, every line ended by CR LF.
std::string archiveText(const std::vector<std::string>& couponLines);

// The file that FINE writes from the list: entries 0..totsk-1 must each be
// a well-formed list line of a valid coupon (see parseListLine). When one is
// not, or the list is shorter than totsk, nothing is made and `message`
// names the entry (counted from 1, as the player sees them).
struct ListArchiveText {
    bool ok = false;
    std::string text;    // the file's bytes when ok
    int badEntry = -1;   // list position (from 0) of the first bad entry
    std::string message; // Italian, ready to show, when !ok
};
ListArchiveText archiveTextFromList(const std::vector<std::string>& entries, int totsk);

} // namespace trelivo
