// Precompiled for every test executable.
#pragma once
#include "QtCommon.h"
#include <gtest/gtest.h>
#include <QTemporaryDir>
