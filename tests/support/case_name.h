#pragma once
// Names for the cases of parameterised suites. Every case type carries a `name`; CaseName turns
// it into the case's test name (letters, digits and '_'), and each case type's PrintTo prints the
// same name, so CTest lists "Suite/Test/Name  # GetParam() = Name": readable, and the same on
// every build.
//
//   void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
//   INSTANTIATE_TEST_SUITE_P(Data, MalformedAsset, ::testing::Values(...), testing_support::CaseName());

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testing_support {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

}  // namespace testing_support
