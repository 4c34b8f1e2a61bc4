# The user commands. Each one installs what is missing first.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
PREFIX     ?= /usr/local
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# Warnings are errors here: the compilers these builds use are known.
CONFIGURE  := -DMODELLI_WERROR=ON

.PHONY: run test bench example build deps install package clean

deps:
	@bash scripts/deps $(BUILD)

build: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release $(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j2

run: build
	@bash scripts/run $(BUILD)

# Two tests at a time in each build: those with an X server of their own
# one at a time among themselves, the headless ones beside them; the
# sanitizer build built and tested while the program's tests run.
test: build
	@CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DMODELLI_SANITIZE=ON $(CONFIGURE) >/dev/null
	@bash scripts/test $(BUILD) $(SAN_BUILD)

example: build
	@cd $(BUILD)/assets && ../buttons

bench: build
	@bash scripts/deps $(BUILD) bench
	@for b in $(BUILD)/bench/*_bench; do $$b; done
	@bash scripts/bench_tools $(BUILD)

# PREFIX and DESTDIR as every Makefile honours them: make install PREFIX=/usr DESTDIR=/tmp/stage
install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of the viewer, in $(BUILD)/package.
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
