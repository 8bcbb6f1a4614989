#!/bin/sh
# Compiler launcher of the fuzz build: the project is written for GCC's
# warnings; under clang they are reported but do not stop the build.
exec "$@" -Wno-error
