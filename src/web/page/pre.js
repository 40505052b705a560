// The WebAssembly module lies in this very file as base64. emscripten would
// fetch it from its data: address; decoding it here keeps the page from
// making any request at all.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports)
    .then(function (output) { receiveInstance(output.instance, output.module); })
    .catch(function (error) { reportStartFailure(error); });
  return {};
};
