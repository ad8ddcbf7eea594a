# Test tiers and the tools they need. Each tier is a CTest label (`ctest -L model`). With
# ZEMLO_TESTS=auto a tier whose tools are missing is left out, and one message at the end of the
# configure names the Debian packages that add them; with ZEMLO_TESTS=ON that message is an
# error instead.
#
# Adding a tier:
#   zemlo_add_gtest(fonts_tests LABEL fonts
#       SOURCES fonts/PsfTest.cpp ...
#       LIBRARIES zemlo_fonts zemlo_testsupport GTest::gtest_main
#       [NEEDS fontdata formattools]      requirements below; GoogleTest is always one
#       [ENVIRONMENT A=1 B=2]             variables for every test in it
#       [PROPERTIES TIMEOUT 120 ...])     more CTest properties of single values
# For a test that is no GoogleTest program:
#   zemlo_tests_need(have e2e xsession)   sets `have` and records the tier when it is left out
#   if(have) add_test(...) + set_tests_properties(... PROPERTIES LABELS e2e) endif()
#
# Requirements: gtest (GoogleTest), gmock (GoogleMock), xsession (a real window under Xvfb driven
# by xdotool and read back with ImageMagick), imagemagick (/usr/bin/convert), desktop
# (desktop-file-validate, appstreamcli and the package tools), fontdata (Debian's console, X11 and
# TrueType fonts the tests read), formattools (bdftopcf, pcf2bdf, psfxtable, psfgettable,
# ImageMagick, cc, setpriv), realcode (gdb's program file, as filler).

include(GoogleTest)

# zemlo_requirement(<id> <what> [PROGRAM <name> <package>]... [PATH <path> <package>]...
#                   [PACKAGE <find_package name> <package>]... [TARGET <target> <package>]...)
# Records which of a requirement's programs, files, CMake packages and imported targets (found
# before, by find_package) are missing, and the Debian packages that add them.
function(zemlo_requirement id what)
    set(missing)
    set(packages)
    set(args ${ARGN})
    list(LENGTH args count)
    set(i 0)
    while(i LESS count)
        math(EXPR name_at "${i} + 1")
        math(EXPR package_at "${i} + 2")
        list(GET args ${i} kind)
        list(GET args ${name_at} name)
        list(GET args ${package_at} package)
        if(kind STREQUAL "PACKAGE")
            set(found ${${name}_FOUND})
        elseif(kind STREQUAL "TARGET")
            set(found FALSE)
            if(TARGET ${name})
                set(found TRUE)
            endif()
        elseif(kind STREQUAL "PROGRAM")
            string(MAKE_C_IDENTIFIER "ZEMLO_PROGRAM_${name}" variable)
            find_program(${variable} ${name})
            set(found ${${variable}})
        else()
            set(found FALSE)
            if(EXISTS ${name})
                set(found TRUE)
            endif()
        endif()
        if(NOT found)
            if(kind STREQUAL "PACKAGE" OR kind STREQUAL "TARGET")
                set(name "${what}") # its CMake name says less than the requirement's own
            endif()
            list(APPEND missing ${name})
            list(APPEND packages ${package})
        endif()
        math(EXPR i "${i} + 3")
    endwhile()
    list(REMOVE_DUPLICATES packages)
    set_property(GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_WHAT "${what}")
    set_property(GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_MISSING "${missing}")
    set_property(GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_PACKAGES "${packages}")
    set_property(GLOBAL APPEND PROPERTY ZEMLO_REQUIREMENTS ${id})
endfunction()

# zemlo_tests_need(<result-var> <tier> <requirement ids>...)
# Sets <result-var> to TRUE when every requirement is met; otherwise to FALSE, and the tier is
# named in the closing message (or error) under each requirement it lacks.
function(zemlo_tests_need result tier)
    set(met TRUE)
    foreach(id IN LISTS ARGN)
        get_property(known GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_WHAT SET)
        if(NOT known)
            message(FATAL_ERROR "zemlo_tests_need: unknown requirement '${id}'")
        endif()
        get_property(missing GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_MISSING)
        if(missing)
            set(met FALSE)
            get_property(tiers GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_TIERS)
            if(NOT tier IN_LIST tiers)
                set_property(GLOBAL APPEND PROPERTY ZEMLO_REQUIREMENT_${id}_TIERS ${tier})
            endif()
        endif()
    endforeach()
    set(${result} ${met} PARENT_SCOPE)
    if(met)
        get_property(tiers GLOBAL PROPERTY ZEMLO_TEST_TIERS)
        if(NOT tier IN_LIST tiers)
            set_property(GLOBAL APPEND PROPERTY ZEMLO_TEST_TIERS ${tier})
        endif()
    endif()
endfunction()

# zemlo_add_gtest(<target> LABEL <tier> SOURCES ... LIBRARIES ... [NEEDS ...]
#                 [ENVIRONMENT VAR=value...] [PROPERTIES ...] [DISCOVERY_TIMEOUT <seconds>])
# A GoogleTest program whose tests are discovered into CTest with the tier as their label.
function(zemlo_add_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;DISCOVERY_TIMEOUT"
                          "SOURCES;LIBRARIES;NEEDS;ENVIRONMENT;PROPERTIES")
    if(NOT arg_LABEL OR NOT arg_SOURCES)
        message(FATAL_ERROR "zemlo_add_gtest(${target}): LABEL and SOURCES are required")
    endif()
    zemlo_tests_need(have ${arg_LABEL} gtest ${arg_NEEDS})
    if(NOT have)
        return()
    endif()
    if(NOT arg_DISCOVERY_TIMEOUT)
        set(arg_DISCOVERY_TIMEOUT 60)
    endif()
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    # Discovery hands PROPERTIES on as one flat list, so an ENVIRONMENT of two variables keeps
    # only the first. Running each test through env sets them all, for discovery too.
    if(arg_ENVIRONMENT)
        set_target_properties(${target} PROPERTIES
            CROSSCOMPILING_EMULATOR "/usr/bin/env;${arg_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT}
        PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES})
endfunction()

# The one closing message: which tiers are built, and which are left out for want of what. A tier
# with some tests built and others left out is named in both, "(in part)".
function(zemlo_report_test_tiers)
    get_property(built GLOBAL PROPERTY ZEMLO_TEST_TIERS)
    get_property(ids GLOBAL PROPERTY ZEMLO_REQUIREMENTS)
    set(left_out)
    set(reasons)
    set(packages)
    foreach(id IN LISTS ids)
        get_property(tiers GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_TIERS)
        if(NOT tiers)
            continue()
        endif()
        list(APPEND left_out ${tiers})
        set(named)
        foreach(tier IN LISTS tiers)
            if(tier IN_LIST built)
                set(tier "${tier} (in part)")
            endif()
            list(APPEND named "${tier}")
        endforeach()
        get_property(what GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_WHAT)
        get_property(missing GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_MISSING)
        get_property(adds GLOBAL PROPERTY ZEMLO_REQUIREMENT_${id}_PACKAGES)
        list(JOIN named ", " named_text)
        list(JOIN missing ", " missing_text)
        list(JOIN adds " " adds_text)
        list(LENGTH named count)
        set(lack lacks)
        if(count GREATER 1)
            set(lack lack)
        endif()
        list(APPEND reasons "${named_text} ${lack} ${missing_text} (${adds_text})")
        list(APPEND packages ${adds})
    endforeach()
    set(built_named)
    foreach(tier IN LISTS built)
        if(tier IN_LIST left_out)
            set(tier "${tier} (in part)")
        endif()
        list(APPEND built_named "${tier}")
    endforeach()
    list(JOIN built_named ", " built_text)
    message(STATUS "Test tiers (ctest -L <tier>): ${built_text}")
    if(NOT reasons)
        return()
    endif()
    list(REMOVE_DUPLICATES packages)
    list(JOIN reasons "; " reasons_text)
    list(JOIN packages " " packages_text)
    if(ZEMLO_TESTS_MODE STREQUAL "auto")
        message(NOTICE "Test tiers left out, their tools are missing: ${reasons_text}. "
                       "To build them: sudo apt-get install ${packages_text} "
                       "(-DZEMLO_TESTS=OFF builds no tests and says nothing).")
    else()
        message(FATAL_ERROR "ZEMLO_TESTS=${ZEMLO_TESTS} asks for every test tier, and these lack "
                            "their tools: ${reasons_text}. Install them with: "
                            "sudo apt-get install ${packages_text} "
                            "(or configure with -DZEMLO_TESTS=auto to leave those tiers out).")
    endif()
endfunction()

find_package(GTest QUIET)
zemlo_requirement(gtest GoogleTest PACKAGE GTest libgtest-dev)
zemlo_requirement(gmock GoogleMock TARGET GTest::gmock libgmock-dev)
zemlo_requirement(xsession "a real window under Xvfb"
    PROGRAM Xvfb xvfb
    PROGRAM xdotool xdotool
    PROGRAM import imagemagick
    PATH /usr/bin/convert imagemagick
    PATH /usr/bin/python3 python3)
zemlo_requirement(imagemagick ImageMagick PATH /usr/bin/convert imagemagick)
zemlo_requirement(desktop "the desktop and package checks"
    PROGRAM desktop-file-validate desktop-file-utils
    PROGRAM appstreamcli appstream
    PROGRAM dpkg-shlibdeps dpkg-dev
    PROGRAM file file)
zemlo_requirement(fontdata "Debian's own fonts"
    PATH /usr/share/consolefonts/Lat2-Terminus16.psf.gz console-setup-linux
    PATH /usr/share/fonts/X11/misc/6x13.pcf.gz xfonts-base
    PATH /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf fonts-dejavu-core)
# A large real program whose code the scan tests write fonts into.
zemlo_requirement(realcode "real program code as filler" PATH /usr/bin/gdb gdb)
# By full path, as tests/FormatTools.cmake hands them to the tests.
zemlo_requirement(formattools "the real tools of each font format"
    PATH /usr/bin/bdftopcf xfonts-utils
    PATH /usr/bin/pcf2bdf pcf2bdf
    PATH /usr/bin/psfxtable kbd
    PATH /usr/bin/psfgettable kbd
    PATH /usr/bin/convert imagemagick
    PATH /usr/bin/identify imagemagick
    PATH /usr/bin/cc gcc
    PATH /usr/bin/setpriv util-linux)
