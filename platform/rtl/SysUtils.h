// All run-time helpers in one include, for units that use many of them.
#pragma once

#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeParse.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MathErrors.h"
#include "platform/rtl/StringUtils.h"
