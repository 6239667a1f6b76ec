// Added to Debian's cmd/soong_build by build_soong_build.sh (go build -overlay). That main
// package imports only Soong's core; in a platform tree the soong_build Blueprint module links
// every module type package. These two give it the cc_* module types and genrule.
package main

import (
	_ "android/soong/cc"
	_ "android/soong/genrule"
)
