# Writes sleighride.sizes.json beside the built files: the bytes the page's loading bar counts.
file(SIZE "${DIR}/sleighride.wasm" wasm)
file(SIZE "${DIR}/sleighride.data" data)
file(SIZE "${DIR}/sleighride.js" js)
file(WRITE "${DIR}/sleighride.sizes.json" "{\"wasm\": ${wasm}, \"data\": ${data}, \"js\": ${js}}\n")
