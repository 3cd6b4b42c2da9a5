# Compiles files into a target. The bytes of "some/folder/name.bin" become yelm::embedded::name(), which is declared
# in "embedded/name.h".
function(yelm_embed target)
  set(folder ${PROJECT_BINARY_DIR}/generated/embedded)
  target_include_directories(${target} PUBLIC ${PROJECT_BINARY_DIR}/generated)
  foreach(blob IN LISTS ARGN)
    cmake_path(GET blob STEM name)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${blob})
    if(${blob} IS_NEWER_THAN ${folder}/${name}.cpp)
      file(READ ${blob} hex HEX)
      string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
      file(CONFIGURE OUTPUT ${folder}/${name}.h CONTENT [[
#pragma once
#include <cstdint>
#include <span>
namespace yelm::embedded {
std::span<const uint8_t> ${name}();
}
]])
      file(WRITE ${folder}/${name}.cpp "#include \"embedded/${name}.h\"
std::span<const uint8_t> yelm::embedded::${name}() {
  alignas(32) static const uint8_t kBytes[] = {${bytes}};
  return kBytes;
}
")
    endif()
    target_sources(${target} PRIVATE ${folder}/${name}.cpp)
  endforeach()
endfunction()
