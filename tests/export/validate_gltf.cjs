// Runs the Khronos glTF Validator on a .glb file and prints its counts and
// any message; exits 1 when it reports anything: an error, a warning or an
// info (an unused texture coordinate, say).
// Usage: node validate_gltf.cjs NODE_MODULES FILE.glb
const path = require('path');
const fs = require('fs');
const validator = require(path.join(process.argv[2], 'gltf-validator'));
const file = process.argv[3];
validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {maxIssues: 50})
  .then((report) => {
    const issues = report.issues;
    console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ${issues.numInfos} infos`);
    for (const m of issues.messages) console.log(`  ${m.severity} ${m.code} ${m.pointer || ''}: ${m.message}`);
    process.exit(issues.numErrors > 0 || issues.numWarnings > 0 || issues.numInfos > 0 ? 1 : 0);
  })
  .catch((e) => {
    console.log(`${file}: the validator failed: ${e}`);
    process.exit(1);
  });
