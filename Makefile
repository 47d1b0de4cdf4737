# The two commands of the README, and a few helpers. Each installs what is missing first.
PRESET ?= release
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build deps test-deps bench fuzz clean package package-arm64 test-arm64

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

# The .deb (release flavour, game only): build/package/dashlight_VERSION_amd64.deb
package: deps
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack -G DEB
	@ls build/package/dashlight_*.deb

# The same for arm64, cross-built: build/arm64-package/dashlight_VERSION_arm64.deb
package-arm64:
	bash scripts/install-deps --arm64
	cmake --preset arm64-package >/dev/null
	cmake --build --preset arm64-package -j $(JOBS)
	cd build/arm64-package && cpack -G DEB
	@ls build/arm64-package/dashlight_*.deb

# Every test of the arm64 cross build, run under qemu-user (build/arm64).
test-arm64:
	bash scripts/install-deps --test --arm64
	cmake --preset arm64
	cmake --build --preset arm64 -j $(JOBS)
	ctest --preset arm64

clean:
	rm -rf build
