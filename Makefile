# Set-up and everyday commands. `make run` and `make test` work on a fresh
# Debian machine: they install what is missing, configure, build, then start
# the program or run every test.

BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages needed to build, test and package the programs.
DEBS := cmake g++ make pkg-config \
        qt6-base-dev qt6-translations-l10n \
        libgtest-dev libgmock-dev libbenchmark-dev \
        fonts-dejavu-core fonts-liberation poppler-utils \
        dpkg-dev desktop-file-utils lintian

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run run-random test bench package clean

all: build

# Installs only the packages that are missing; a machine with everything
# in place runs no apt-get at all.
deps:
	@missing=""; \
	for p in $(DEBS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installazione dei pacchetti mancanti:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/trelivo

run-random: build
	$(BUILD)/src/random/random

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The Debian package, written into $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
