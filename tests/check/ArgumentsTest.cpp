// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"

namespace {

using incircle::check::Action;

// Copies the listed C strings into a vector and hands it to ParseArguments.
incircle::check::Arguments Parse(std::initializer_list<const char*> arguments) {
  const std::vector<const char*> all(arguments);
  return incircle::check::ParseArguments(all);
}

TEST(ParseArguments, TellsOptionsFromNumbers) {
  // A leading '-' followed by a digit or a point marks a number: -1, -.5 and -0x1p0 stay among the
  // eight numbers, while --hex is taken as an option and dropped from them.
  const incircle::check::Arguments one =
      Parse({"-1", "-.5", "--hex", "0", "3", "3", "3", "3", "-0x1p0"});
  EXPECT_EQ(one.action, Action::kOne);
  EXPECT_TRUE(one.hexadecimal);
  EXPECT_EQ(one.numbers,
            (std::vector<std::string_view>{"-1", "-.5", "0", "3", "3", "3", "3", "-0x1p0"}));

  // After "--" every word is a number, so "--svg" and "-x" are kept as numbers and svg stays off.
  const incircle::check::Arguments ended =
      Parse({"--", "--svg", "-x", "1", "2", "3", "4", "5", "6"});
  EXPECT_EQ(ended.action, Action::kOne);
  EXPECT_FALSE(ended.svg);
  EXPECT_EQ(ended.numbers.front(), "--svg");

  // With no numbers at all, whether or not options are given, the action is batch.
  EXPECT_EQ(Parse({}).action, Action::kBatch);
  EXPECT_EQ(Parse({"-n", "--hex"}).action, Action::kBatch);
  EXPECT_TRUE(Parse({"--line-numbers"}).lineNumbers);
  EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
  // --help wins over --version whichever comes first.
  EXPECT_EQ(Parse({"--version", "--help"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"-h"}).action, Action::kHelp);
  // A lone "-" is no option, and no number either: the count is wrong.
  EXPECT_EQ(Parse({"-"}).action, Action::kUsageError);
  EXPECT_EQ(Parse({"--svg"}).action, Action::kUsageError);
  EXPECT_EQ(Parse({"1", "2", "3"}).error, "3 numbers given, expected 8 (x and y of four corners)");
  EXPECT_EQ(Parse({"--help", "--frobnicate"}).error, "unknown option \"--frobnicate\"");
  // "-inf" is neither a known option nor a finite number, so it ends in a usage error.
  EXPECT_EQ(Parse({"-inf"}).action, Action::kUsageError);
}

}  // namespace
