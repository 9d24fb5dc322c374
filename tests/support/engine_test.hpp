// The common fixture of the engine suites: one workspace, a scripted front-end and an engine of
// the edition under test, over a host whose program starts the test can take over.
#pragma once

#include <gtest/gtest.h>

#include "edition_param.hpp"
#include "engine.hpp"
#include "hook_host.hpp"
#include "outcome_codes.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

namespace velt::test {

class engine_test : public ::testing::TestWithParam<edition> {
  protected:
    workspace ws{GetParam()};
    scripted_frontend fe;
    hook_host hs;
    engine eng{GetParam(), fe, hs};
    const edition& ed() const { return GetParam(); }
};

}  // namespace velt::test
