/* Vector drawing for the converted HTML pages.
 *
 * A jsGraphics object collects lines, rectangles and polygons and, on
 * paint(), writes them as one SVG element at the place of the calling
 * script: inside the page division, whose top left corner is the origin.
 * Coordinates and widths are CSS pixels; colours are "#rrggbb".
 */
function jsGraphics(element) {
  this.element = element || null;
  this.color = "#000000";
  this.stroke = 1;
  this.items = [];
}

jsGraphics.prototype.setColor = function (color) {
  this.color = /^#[0-9a-fA-F]{6}$/.test(color) ? color : "#000000";
};

jsGraphics.prototype.setStroke = function (width) {
  var w = Number(width);
  this.stroke = isFinite(w) && w > 0 ? w : 1;
};

jsGraphics.prototype.drawLine = function (x1, y1, x2, y2) {
  this.items.push('<line x1="' + Number(x1) + '" y1="' + Number(y1) + '" x2="' + Number(x2) + '" y2="' +
                  Number(y2) + '" stroke="' + this.color + '" stroke-width="' + this.stroke + '"/>');
};

jsGraphics.prototype.fillRect = function (x, y, w, h) {
  this.items.push('<rect x="' + Number(x) + '" y="' + Number(y) + '" width="' + Math.max(0, Number(w)) +
                  '" height="' + Math.max(0, Number(h)) + '" fill="' + this.color + '"/>');
};

jsGraphics.prototype.fillPolygon = function (xs, ys) {
  var points = [];
  for (var i = 0; i < xs.length && i < ys.length; i++)
    points.push(Number(xs[i]) + "," + Number(ys[i]));
  this.items.push('<polygon points="' + points.join(" ") + '" fill="' + this.color + '"/>');
};

jsGraphics.prototype.paint = function () {
  if (this.items.length === 0)
    return;
  var svg = '<svg xmlns="http://www.w3.org/2000/svg" style="position:absolute;left:0px;top:0px;' +
            'overflow:visible" width="1" height="1">' + this.items.join("") + '</svg>';
  this.items = [];
  if (this.element && this.element.insertAdjacentHTML)
    this.element.insertAdjacentHTML("beforeend", svg);
  else
    document.write(svg);
};

jsGraphics.prototype.clear = function () {
  this.items = [];
};
