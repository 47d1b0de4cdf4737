# Cross build for arm64 (Linux phones, arm64 boards) with Debian's cross compiler and the arm64
# libraries installed side by side with this machine's (multiarch): `scripts/install-deps --arm64`.
# Programs built here run on this machine under qemu-user, so the tests run too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers and CMake packages of /usr serve both architectures; the libraries come from the arm64
# multiarch folders, and build tools stay this machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

find_program(DASHLIGHT_QEMU qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DASHLIGHT_QEMU})

set(DASHLIGHT_DEB_ARCHITECTURE arm64)
