# KrdLazyStubs.cmake: writes the stubs through which libkrd reaches the libraries it loads on first
# use. Run by the build as `cmake -DINPUT=<file> -P KrdLazyStubs.cmake`; the input file sets
#   NM, READELF        the binutils of the toolchain
#   OBJECTS            the library's object files
#   LIBRARIES          the libraries loaded on first use (their .so files, found by pkg-config)
#   POINTER_VARIABLES  variables of those libraries that hold a function pointer (like xmlFree)
#   OUTPUT             the C++ source to write
# Every symbol the objects leave undefined and one of the libraries defines gets a stub, so the
# list follows the code and never goes stale. A variable other than a function pointer cannot be
# reached through a stub: the build stops and names it.
cmake_minimum_required(VERSION 3.25)
include(${INPUT})

execute_process(COMMAND ${NM} -P -u ${OBJECTS}
  OUTPUT_VARIABLE nm_output RESULT_VARIABLE nm_result ERROR_VARIABLE nm_error)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "Listing the symbols libkrd uses failed: ${nm_error}")
endif()
string(REPLACE "\n" ";" nm_lines "${nm_output}")
foreach(line IN LISTS nm_lines)
  if(line MATCHES "^([^ ]+) U")
    set(used_${CMAKE_MATCH_1} TRUE)
  endif()
endforeach()

foreach(variable IN LISTS POINTER_VARIABLES)
  set(pointer_variable_${variable} TRUE)
endforeach()

# Which library defines each used symbol (the first in the list that does), and whether it is a
# function there.
set(sonames)
set(symbols)
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${READELF} -d ${library} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
    message(FATAL_ERROR "${library} has no SONAME to load it by")
  endif()
  set(soname ${CMAKE_MATCH_1})
  execute_process(COMMAND ${NM} -P -D --defined-only ${library}
    OUTPUT_VARIABLE defined RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the symbols of ${library} failed")
  endif()
  string(REPLACE "\n" ";" defined_lines "${defined}")
  set(provides FALSE)
  foreach(line IN LISTS defined_lines)
    if(NOT line MATCHES "^([^ @]+)(@[^ ]*)? ([A-Za-z]) ")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(type ${CMAKE_MATCH_3})
    if(NOT used_${name} OR DEFINED library_of_${name})
      continue()
    endif()
    if(NOT type MATCHES "^[TWi]$" AND NOT pointer_variable_${name})
      message(FATAL_ERROR "libkrd uses the variable ${name} of ${soname}, which cannot be loaded "
        "on first use. Reach it through a function of that library, or, if it holds a function "
        "pointer, add it to the pointer variables of the lazily loaded libraries.")
    endif()
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "The symbol ${name} of ${soname} cannot be named in a stub")
    endif()
    set(library_of_${name} ${soname})
    list(APPEND symbols ${name})
    set(provides TRUE)
  endforeach()
  if(provides)
    list(APPEND sonames ${soname})
  endif()
endforeach()
list(SORT symbols)

# The tables; each list ends with an empty entry, so that they exist even without any symbol.
set(library_table "")
foreach(soname IN LISTS sonames)
  string(APPEND library_table "    {.soname = \"${soname}\"},\n")
endforeach()
set(symbol_table "")
set(stubs "")
set(index 0)
foreach(name IN LISTS symbols)
  list(FIND sonames ${library_of_${name}} library)
  math(EXPR offset "${index} * 8")
  if(pointer_variable_${name})
    set(variable true)
    # The variable itself lives here and holds a stub that calls whatever function the real
    # variable holds at the time of the call.
    string(APPEND stubs
      "    .section .data.rel.ro,\"aw\"\n"
      "    .p2align 3\n"
      "    .globl ${name}\n"
      "    .hidden ${name}\n"
      "    .type ${name}, @object\n"
      "    .size ${name}, 8\n"
      "${name}:\n"
      "    .quad krd_lazy_call_${index}\n"
      "    .text\n"
      "    .p2align 4\n"
      "    .type krd_lazy_call_${index}, @function\n"
      "krd_lazy_call_${index}:\n"
      "    .cfi_startproc\n"
      "    movq krd_lazy_slots+${offset}(%rip), %r11\n"
      "    testq %r11, %r11\n"
      "    jz 1f\n"
      "    jmp *(%r11)\n"
      "1:  movl $${index}, %r11d\n"
      "    jmp krd_lazy_resolve_thunk\n"
      "    .cfi_endproc\n"
      "    .size krd_lazy_call_${index}, .-krd_lazy_call_${index}\n")
  else()
    set(variable false)
    string(APPEND stubs
      "    .text\n"
      "    .p2align 4\n"
      "    .globl ${name}\n"
      "    .hidden ${name}\n"
      "    .type ${name}, @function\n"
      "${name}:\n"
      "    .cfi_startproc\n"
      "    movq krd_lazy_slots+${offset}(%rip), %r11\n"
      "    testq %r11, %r11\n"
      "    jz 1f\n"
      "    jmp *%r11\n"
      "1:  movl $${index}, %r11d\n"
      "    jmp krd_lazy_resolve_thunk\n"
      "    .cfi_endproc\n"
      "    .size ${name}, .-${name}\n")
  endif()
  string(APPEND symbol_table "    {\"${name}\", ${library}, ${variable}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(source [=[// Stubs of the libraries libkrd loads on first use, written by the build from the symbols the
// library's objects use (cmake/KrdLazyStubs.cmake). Each stub jumps through its slot; an empty
// slot goes through krd_lazy_resolve_thunk, which loads the library and fills the slot.
#include "platform/system/LazyLibraries.h"

namespace {

constinit krd::LazyLibrary gLibraries[] = {
@library_table@    {.soname = nullptr},
};

constexpr krd::LazySymbol kSymbols[] = {
@symbol_table@    {nullptr, 0, false},
};

} // namespace

extern "C" {

constinit void* krd_lazy_slots[@index@ + 1] = {};

void* krd_lazy_resolve(unsigned index) noexcept {
    return krd::ResolveLazySymbol({gLibraries, kSymbols, krd_lazy_slots}, index);
}

} // extern "C"

asm(R"(
@stubs@)");
]=])
string(CONFIGURE "${source}" source @ONLY)

# Written only when it changes, so that an unchanged list does not relink the library twice.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${source}")
