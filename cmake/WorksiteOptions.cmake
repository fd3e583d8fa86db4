# worksite_options: the compile and link options every target of the project takes
# (warnings, sanitizers, fuzzing instrumentation). Each target links it, so the options
# travel with the targets and reach no third-party code.
add_library(worksite_options INTERFACE)
target_compile_options(worksite_options INTERFACE -Wall -Wextra)
# clang 14 reports captures used only in one branch of an `if constexpr` as unused.
target_compile_options(worksite_options INTERFACE
                       $<$<CXX_COMPILER_ID:Clang>:-Wno-unused-lambda-capture>)
if(WORKSITE_SANITIZE)
  target_compile_options(worksite_options INTERFACE -fsanitize=address,undefined
                                                    -fno-omit-frame-pointer)
  target_link_options(worksite_options INTERFACE -fsanitize=address,undefined)
endif()
if(WORKSITE_FUZZ)
  # Every library is instrumented for coverage; the targets link libFuzzer's main.
  # Undefined behaviour stops the run, so the fuzzer reports it as a crash.
  target_compile_options(worksite_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(worksite_options INTERFACE -fsanitize=address,undefined)
endif()
