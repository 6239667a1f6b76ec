#!/usr/bin/env bash
# The SELinux policy of sepolicy/: installs SELinux's own compiler (checkpolicy), m4 and libsepol,
# builds the property_contexts checker in build/host, then compiles the policy against the
# stand-in of the platform's and checks its property_contexts (tests/sepolicy), and does the same
# on copies holding one planted fault each, which must be refused with the tools' messages.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/apt_install.sh

bash scripts/setup.sh
apt_install checkpolicy m4 libsepol-dev

# Configuring again finds the tools if 10-host configured build/host before they were there.
cmake --preset host >/dev/null
cmake --build --preset host --target sepolicy_property_contexts_check
ctest --preset host -R '^sepolicy\.' --output-on-failure --no-tests=error
