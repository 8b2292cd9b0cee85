# A thin layer over CMake: `make example` builds the program alone and
# translates the example game into $(BUILD)/example-vyr, `make test` builds and
# runs every test, `make asan` runs every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, `make tsan` runs the test of translations on
# several threads under ThreadSanitizer, `make install PREFIX=...` installs the
# program and its manual page. Each of them first runs `make deps`, which installs
# what the program needs (Debian: libdtl-dev, the header-only diff library, and
# zlib1g-dev, the gzip form of the records) with apt-get when it is missing, and
# does nothing when it is there.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= 2
PREFIX ?= /usr/local
BUILD_DIR = $(abspath $(BUILD))
DTL_HEADER = /usr/include/dtl/dtl.hpp
ZLIB_HEADER = /usr/include/zlib.h
# apt-get needs root: run it through sudo when make does not run as root.
SUDO = $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all deps build example test asan tsan bench install clean

all: build

deps:
	@need=""; \
	[ -f $(DTL_HEADER) ] || need="$$need libdtl-dev"; \
	[ -f $(ZLIB_HEADER) ] || need="$$need zlib1g-dev"; \
	if [ -n "$$need" ]; then \
	  echo "make deps: installing$$need (the diff library that merges hand-edited outputs," \
	    "zlib for the records) with apt-get"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$need; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

example: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTO_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target zanto
	cd examples && $(BUILD_DIR)/zanto -o$(BUILD_DIR)/example-vyr *.cg defs.h

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTO_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target zanto
	cmake --install $(BUILD) --prefix $(PREFIX)

asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZANTO_SANITIZE=ON -DZANTO_BENCHMARKS=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTO_THREAD_SANITIZE=ON -DZANTO_BENCHMARKS=OFF >/dev/null
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target unit_tests
	$(TSAN_BUILD)/unit_tests --gtest_filter='ThreadsTest.*'

bench: build
	$(BUILD)/zanto_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
