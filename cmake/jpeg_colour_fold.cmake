# The JPEG decoder can take over libjpeg-turbo's colour step (YCbCr to RGB) and fold it into the
# conversion to sRGB. That reaches into the library's internal header, jpegint.h, whose structures
# are no interface and change between releases, so the fold is compiled only where the header is
# there and the library is a release the fold was checked against; any other build decodes
# through libjpeg's own colour step and converts the rows after it, to the same pixels.
#
# Versions as LIBJPEG_TURBO_VERSION_NUMBER writes them (2.1.5 is 2001005).
set(TESSELLO_JPEG_FOLD_CHECKED_VERSIONS 2001005)

include(CheckCXXSourceCompiles)
include(CheckIncludeFiles)
include(CMakePushCheckState)

cmake_push_check_state(RESET)
set(CMAKE_REQUIRED_INCLUDES ${JPEG_INCLUDE_DIRS})
set(CMAKE_REQUIRED_QUIET ON)
# Checked afresh at every configure, so that running cmake again after the library changed finds
# the new one rather than what the cache remembers.
unset(TESSELLO_HAVE_JPEGINT_H CACHE)
# jpeglib.h uses FILE and size_t without declaring them, and jpegint.h needs jpeglib.h first.
check_include_files("stddef.h;stdio.h;jpeglib.h;jpegint.h" TESSELLO_HAVE_JPEGINT_H LANGUAGE CXX)
set(TESSELLO_JPEG_FOLD_VERSION "")
if(TESSELLO_HAVE_JPEGINT_H)
  foreach(version IN LISTS TESSELLO_JPEG_FOLD_CHECKED_VERSIONS)
    # The version, and the colour step's hook with the signature the decoder installs.
    unset(TESSELLO_JPEG_FOLD_FITS_${version} CACHE)
    check_cxx_source_compiles("
      #include <cstddef>
      #include <cstdio>
      #include <jpeglib.h>
      #include <jpegint.h>
      #if !defined(LIBJPEG_TURBO_VERSION_NUMBER) || LIBJPEG_TURBO_VERSION_NUMBER != ${version}
      #error not the version checked
      #endif
      static void Convert(j_decompress_ptr, JSAMPIMAGE, JDIMENSION, JSAMPARRAY, int) {}
      int main() {
        jpeg_decompress_struct d{};
        if (d.cconvert) d.cconvert->color_convert = Convert;
        return 0;
      }" TESSELLO_JPEG_FOLD_FITS_${version})
    if(TESSELLO_JPEG_FOLD_FITS_${version})
      set(TESSELLO_JPEG_FOLD_VERSION ${version})
      break()
    endif()
  endforeach()
endif()
cmake_pop_check_state()

if(TESSELLO_JPEG_FOLD_VERSION)
  message(STATUS "JPEG colour step folded into the colour conversion (libjpeg-turbo "
    "${TESSELLO_JPEG_FOLD_VERSION})")
  set_property(SOURCE src/core/imageio/jpeg_decoder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    TESSELLO_JPEG_FOLD_VERSION=${TESSELLO_JPEG_FOLD_VERSION})
elseif(TESSELLO_HAVE_JPEGINT_H)
  list(JOIN TESSELLO_JPEG_FOLD_CHECKED_VERSIONS ", " checked)
  message(STATUS "JPEG colour step kept: libjpeg-turbo is not a release the fold was checked "
    "against (${checked})")
else()
  message(STATUS "JPEG colour step kept: no jpegint.h")
endif()
