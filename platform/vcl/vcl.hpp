// Our small VCL layer: the classes the Windows front-end is built from.
#pragma once

#include "backend.hpp"
#include "controls.hpp"
#include "dialogs.hpp"
#include "forms.hpp"
#include "menus.hpp"
#include "vcl_graphics.hpp"
