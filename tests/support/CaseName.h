#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tellhaven {

// Names parameterised cases after their `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    }
};

}  // namespace tellhaven
