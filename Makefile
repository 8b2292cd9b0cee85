# A thin layer over CMake: `make example` builds the program alone and
# translates the example game into $(BUILD)/example-vyr, `make test` builds and
# runs every test, `make asan` runs every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, `make install PREFIX=...` installs the program and
# its manual page.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= 2
PREFIX ?= /usr/local
BUILD_DIR = $(abspath $(BUILD))

.PHONY: all build example test asan bench install clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

example:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTO_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target zanto
	cd examples && $(BUILD_DIR)/zanto -o$(BUILD_DIR)/example-vyr *.cg defs.h

test:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTO_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

install:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target zanto
	cmake --install $(BUILD) --prefix $(PREFIX)

asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZANTO_SANITIZE=ON -DZANTO_BENCHMARKS=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/zanto_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
