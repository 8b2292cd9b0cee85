# A thin layer over CMake: `make example` builds and translates the bundled
# example, `make test` builds and runs every test, `make asan` runs every test
# under AddressSanitizer and UndefinedBehaviorSanitizer.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= 2

.PHONY: all build example test asan bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

example: build
	cd examples && ../$(BUILD)/zanto rm12.cg

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZANTO_SANITIZE=ON -DZANTO_BENCHMARKS=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/zanto_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
