# The two commands of the README, and a few helpers. Each installs what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build deps test-deps bench fuzz clean

deps:
	bash scripts/install-deps

test-deps:
	bash scripts/install-deps --test

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/dashlight $(ARGS)

test: test-deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)
	ctest --preset $(PRESET)

bench: build
	for b in build/$(PRESET)/bench/*; do $$b; done

fuzz: test-deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build
