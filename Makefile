# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up and everyday commands. `make run` and `make test` work on a fresh
# Debian machine: they install what is missing, configure, build, then start
# the program or run every test.

BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

# The cmake builds below are makes inside this make: without this every one
# of them would announce "Entering directory" and "Leaving directory".
MAKEFLAGS += --no-print-directory

# Debian packages needed to build and run the two programs.
RUN_DEBS := cmake g++ make pkg-config \
            qt6-base-dev qt6-charts-dev qt6-translations-l10n libqt6svg6 \
            fonts-dejavu-core fonts-liberation

# Debian packages needed besides those to build and run the tests and the
# benchmarks and to build and check the Debian package; clang and qemu-user
# for CI's second compiler and its run on a baseline amd64 processor.
TEST_DEBS := libgtest-dev libgmock-dev libbenchmark-dev \
             poppler-utils dpkg-dev desktop-file-utils lintian appstream \
             clang qemu-user

# Debian packages of the Windows build of the core (`make test-windows`, run
# by CI): the MinGW-w64 cross compiler, Wine to run its tests, and
# GoogleTest's sources, which the cross compiler builds.
WINDOWS_DEBS := g++-mingw-w64-x86-64 wine64 libgtest-dev

# Where the Windows build goes, and the Wine that runs its tests, with a
# prefix of its own inside the build folder.
BUILD_WINDOWS ?= build-windows
WINE_ENV := WINEPREFIX=$(abspath $(BUILD_WINDOWS))/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps deps-test deps-windows configure configure-test build build-programs \
        run run-random test test-windows bench package clean

all: build

# Installs only the packages of $(1) that are missing; a machine with
# everything in place runs no apt-get at all.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installazione dei pacchetti mancanti:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

deps:
	$(call install_missing,$(RUN_DEBS))

deps-test: deps
	$(call install_missing,$(TEST_DEBS))

deps-windows:
	$(call install_missing,$(WINDOWS_DEBS))

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

configure: deps $(BUILD)/CMakeCache.txt

# Configures again: a build folder first made by `make run`, before the test
# tools were installed, has left the tests out and finds them now.
configure-test: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

# Only the two programs, nothing of the tests and benchmarks.
build-programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target trelivo random

build: configure-test
	cmake --build $(BUILD) -j $(JOBS)

run: build-programs
	$(BUILD)/src/trelivo

run-random: build-programs
	$(BUILD)/src/random/random

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The Qt-free core and its tests built for Windows with MinGW-w64, the tests
# run under Wine (the Wine prefix is made once, before them).
test-windows: deps-windows
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)
	$(WINE_ENV) $(shell command -v wine64 || echo /usr/lib/wine/wine64) wineboot --init
	cd $(BUILD_WINDOWS) && $(WINE_ENV) ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The Debian package, written into $(BUILD)/, then checked by lintian: an
# error fails the build. Whoever distributes it names himself:
#   make package MAINTAINER="Nome Cognome <indirizzo>" [HOMEPAGE=https://...]
# (kept in the build folder for the next time; DEBFULLNAME and DEBEMAIL
# serve as well).
package: build
	@if [ -n "$(MAINTAINER)$(HOMEPAGE)" ]; then \
	  cmake -S . -B $(BUILD) $(if $(MAINTAINER),"-DTRELIVO_MAINTAINER=$(MAINTAINER)") \
	    $(if $(HOMEPAGE),"-DTRELIVO_HOMEPAGE=$(HOMEPAGE)") >/dev/null; \
	fi
	@if [ -z "$$(sed -n 's/^TRELIVO_MAINTAINER:STRING=//p' $(BUILD)/CMakeCache.txt)" ]; then \
	  echo "make package: manca chi distribuisce il pacchetto (campo Maintainer): indicalo con"; \
	  echo '  make package MAINTAINER="Nome Cognome <indirizzo>"'; \
	  exit 1; \
	fi
	cd $(BUILD) && cpack -G DEB
	deb=$$(ls -t $(BUILD)/trelivo_*.deb | head -n 1) && lintian --fail-on error "$$deb"

clean:
	rm -rf $(BUILD)
