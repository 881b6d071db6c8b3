# Every third-party library the project uses, found once and exposed as imported targets.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Xml PrintSupport Network Concurrent Test)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(PkgConfig REQUIRED)

pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)

# Debian splits OpenCV into per-module packages without the CMake package files; only core and imgproc are used.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
add_library(vek_opencv INTERFACE)
target_include_directories(vek_opencv SYSTEM INTERFACE "${OPENCV_INCLUDE_DIR}")
foreach(module core imgproc)
  find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
  target_link_libraries(vek_opencv INTERFACE "${OPENCV_${module}_LIBRARY}")
endforeach()
add_library(OpenCV::Pixels ALIAS vek_opencv)

find_path(UEMF_INCLUDE_DIR uemf.h REQUIRED)
find_library(UEMF_LIBRARY uemf REQUIRED)
add_library(vek_uemf INTERFACE)
target_include_directories(vek_uemf SYSTEM INTERFACE "${UEMF_INCLUDE_DIR}")
target_link_libraries(vek_uemf INTERFACE "${UEMF_LIBRARY}")
add_library(UEMF::uemf ALIAS vek_uemf)
