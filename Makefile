# The front door: `make test`, `make demo`, `make asan`, `make tsan`, `make fuzz`, `make bench`
# (see README.md).
BUILD       ?= build
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
FUZZ_BUILD  ?= build-fuzz
BENCH_BUILD ?= build-bench
TIDY_BUILD  ?= build-tidy
JOBS        ?= $(shell nproc)
CMAKE_ARGS  ?=
# Seconds each fuzz target runs in `make fuzz-smoke`, and the targets (all when empty).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

# The suites that ThreadSanitizer runs: the thread-heavy parts (window station, registry store,
# INI files, trace files, callback arrays) and the thread notifications of the start-up.
TSAN_LABELS  := station|registry|ini|diagnostics|core|startup
TSAN_TARGETS := krd_test_station krd_test_registry krd_test_ini krd_test_diagnostics krd_test_core \
                krd_test_startup

.PHONY: all bootstrap configure build test demo asan tsan bench fuzz fuzz-smoke install clean \
        format format-check tidy

all: build

bootstrap:
	@scripts/bootstrap.sh

$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The demo runs in a fresh environment kept in $(BUILD)/demo-run (home, prefix, station).
demo: build
	scripts/demo-env $(BUILD)/demo-run $(BUILD)/tools/krd-demo/Dachplaner

asan: bootstrap
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRD_SANITIZE=address \
	  -DKRD_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:suppressions=$(CURDIR)/scripts/asan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over the thread-heavy suites; only their programs are built.
tsan: bootstrap
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRD_SANITIZE=thread \
	  -DKRD_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 \
	  suppressions=$(CURDIR)/scripts/tsan.supp" ctest --output-on-failure -j $(JOBS) -L '$(TSAN_LABELS)'

bench: bootstrap
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRD_BUILD_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@set -e; for b in $(BENCH_BUILD)/bench_*; do echo "== $$b"; scripts/fresh-env $$b; done

# The clang build: the library with clang's lock analysis (-Wthread-safety) and the libFuzzer
# targets (fuzz/).
fuzz: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DKRD_BUILD_FUZZ=ON \
	  -DKRD_BUILD_TESTS=OFF -DKRD_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target (or those of FUZZ_TARGETS) for FUZZ_SECONDS on its seeds (fuzz/corpus/<target>),
# as a smoke test.
fuzz-smoke: fuzz
	scripts/fuzz-smoke $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

format:
	git ls-files '*.h' '*.cpp' '*.cc' | xargs clang-format -i

format-check: bootstrap
	git ls-files '*.h' '*.cpp' '*.cc' | xargs clang-format --dry-run --Werror

# clang-tidy (.clang-tidy) over the library's sources, with the compile commands of a clang
# configuration (configured only: clang-tidy needs no objects). The PDF plugin is left out: the
# clang configuration has no PDF plugin (cmake/KrdLibrary.cmake).
tidy: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(TIDY_BUILD) -G Ninja -DKRD_BUILD_TESTS=OFF \
	  -DKRD_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	git ls-files '*.cpp' | grep -E '^(platform|core|diagnostics|mail|settings|resources|coordination|archive|geometry|drawing|startup)/' | \
	  grep -v '^platform/system/pdfplugin/' | xargs -P $(JOBS) -n 8 clang-tidy -p $(TIDY_BUILD) --quiet

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(TIDY_BUILD)
