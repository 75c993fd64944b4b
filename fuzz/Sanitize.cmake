# The sanitized build: everything compiled by clang with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer, any finding fatal, and with libFuzzer's coverage
# instrumentation so that the fuzz targets see into the libraries they call. Other programs
# ignore the coverage hooks.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "PELORIN_SANITIZE needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(PELORIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
add_compile_options(${PELORIN_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
add_link_options(${PELORIN_SANITIZER_FLAGS})
