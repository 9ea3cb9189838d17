#!/bin/bash
# Prints sheets to PDF, rasterises them with poppler (pdftoppm -r 150), reads them with omr-read
# and compares with the decoding the sheet was filled with. Usage: check-printed-sheets.sh [BUILD_DIR]
B=${1:-build}/bin; T=$(mktemp -d)
for kind in ktt25 ktt100 yks1 yks2 ygs; do
  for seed in 1 2 3; do
    fam=ktt; [[ $kind == yks* ]] && fam=yks; [[ $kind == ygs ]] && fam=ygs
    pre=""; [[ $seed == 3 && $kind == ktt* ]] && pre=--precoded
    exp=$($B/make-sheet-sample --sheet $kind --seed $seed $pre --pdf $T/$kind-$seed.pdf 2>/dev/null)
    pdftoppm -r 150 -png -singlefile $T/$kind-$seed.pdf $T/$kind-$seed
    got=$($B/omr-read --family $fam $T/$kind-$seed.png 2>/dev/null)
    python3 - "$exp" "$got" "$kind-$seed$pre" <<'PY'
import json,sys
e=json.loads(sys.argv[1]); g=json.loads(sys.argv[2])
keys=["sheet","number","booklet","mark","answers"]
diff=[k for k in keys if e.get(k)!=g.get(k) and not (k=="mark" and e.get(k)=="" and g.get(k) in ("",None))]
print(f"{sys.argv[3]:14s} {'OK  ' if not diff else 'DIFF'} frame={g.get('frame')} skew={g.get('skew')} ms={g.get('ms')}", "" if not diff else {k:(e.get(k),g.get(k)) for k in diff})
PY
  done
done
rm -rf $T
